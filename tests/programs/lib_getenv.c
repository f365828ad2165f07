/* getenv and system. Both machines give the program an environment, in
   which COMSPEC is the command interpreter on the boot drive and PATH that
   drive's root: Z:\COMMAND.COM and Z:\, as DOSBox has them ("?" below
   stands for the drive letter, which a DOS booted elsewhere names C).
   Without an environment (segment 0 at 2Ch in the PSP) every getenv is
   NULL. The program checks whichever holds and prints the same lines
   both ways when getenv is right, so the runs compare equal; a wrong value
   is printed. It also walks the block itself, a byte at a time, and asks
   getenv for every variable in it, whatever the environment holds. A name
   matches whole: a prefix, a longer name or the empty name finds nothing.
   system runs nothing: 0 for NULL, else -1 with errno ENOSYS (38).
   Expected output worked out by hand. */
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

/* The byte at offset i of the environment block. */
envbyte(i)
int i;
{
#asm
 PUSH BP
 MOV BP,SP
 MOV SI,[BP+4]
 MOV AX,[2Ch]
 PUSH ES
 MOV ES,AX
 MOV BL,ES:[SI]
 XOR BH,BH
 POP ES
 POP BP
#endasm
}

/* Every NAME=value of the block, as getenv gives it: the number of
   variables getenv does not give right. */
walk()
{
	char name[64], value[256], *v;
	int i, n, wrong;

	wrong = 0;
	i = 0;
	while (envbyte(i)) {
		for (n = 0; envbyte(i) != '=' && n < 63; n++)
			name[n] = envbyte(i++);
		name[n] = 0;
		i++;
		for (n = 0; envbyte(i) && n < 255; n++)
			value[n] = envbyte(i++);
		value[n] = 0;
		while (envbyte(i))
			i++;
		i++;
		v = getenv(name);
		if (!v || strcmp(v, value)) {
			printf("%s: [%s], not [%s]\n", name, v, value);
			wrong++;
		}
	}
	return wrong;
}

expect(name, value)
char *name, *value;
{
	char *v;

	v = getenv(name);
	if (!envseg())
		value = 0;
	if (v && value && *value == '?' && (*v == 'C' || *v == 'Z'))
		if (v[1] && !strcmp(v + 1, value + 1))
			value = v;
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

	expect("COMSPEC", "?:\\COMMAND.COM");
	expect("PATH", "?:\\");
	expect("COMSPEC", "?:\\COMMAND.COM");
	expect("COMSPE", 0);
	expect("COMSPECS", 0);
	expect("comspec", 0);
	expect("", 0);
	expect("NO_SUCH_NAME", 0);
	if (envseg())
		printf("every variable of the block, wrong: %d\n", walk());
	else
		printf("every variable of the block, wrong: 0\n");
	first = getenv("PATH");
	printf("the buffer is reused: %d\n", first == getenv("COMSPEC") || !envseg());
	printf("system(NULL) %d\n", system(0));
	errno = 0;
	printf("system(\"dir\") %d errno %d %s\n", system("dir"), errno, strerror(errno));
	return 0;
}
