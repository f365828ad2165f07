/* getenv and system. Under DOSBox the program has an environment, in which
   COMSPEC is Z:\COMMAND.COM and PATH Z:\; on vek86, which gives a program
   none yet (the environment segment at 2Ch in the PSP is 0), every getenv
   is NULL. The program checks whichever holds and prints the same lines
   both ways when getenv is right, so the runs compare equal; a wrong value
   is printed. A name matches whole: a prefix, a longer name or the empty
   name finds nothing. system runs nothing: 0 for NULL, else -1 with errno
   ENOSYS (38). Expected output worked out by hand. */
#include <stdio.h>
#include <string.h>
#include <errno.h>

/* The environment's segment from the PSP. */
envseg()
{
#asm
 MOV BX,[2Ch]
#endasm
}

expect(name, value)
char *name, *value;
{
	char *v;

	v = getenv(name);
	if (!envseg())
		value = 0;
	if (v == value || (v && value && !strcmp(v, value)))
		printf("%s: as expected\n", name);
	else if (v)
		printf("%s: wrong [%s]\n", name, v);
	else
		printf("%s: missing\n", name);
}

main()
{
	char *first;

	expect("COMSPEC", "Z:\\COMMAND.COM");
	expect("PATH", "Z:\\");
	expect("COMSPEC", "Z:\\COMMAND.COM");
	expect("COMSPE", 0);
	expect("COMSPECS", 0);
	expect("comspec", 0);
	expect("", 0);
	expect("NO_SUCH_NAME", 0);
	first = getenv("PATH");
	printf("the buffer is reused: %d\n", first == getenv("COMSPEC") || !envseg());
	printf("system(NULL) %d\n", system(0));
	errno = 0;
	printf("system(\"dir\") %d errno %d %s\n", system("dir"), errno, strerror(errno));
	return 0;
}
