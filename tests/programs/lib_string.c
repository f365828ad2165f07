/* string.h: each routine on a few telling cases (empty strings, odd and
   even lengths, bytes above 127, overlapping moves, no match). Where a
   routine gives a place in a string, its offset is printed (-1 for NULL);
   comparisons print only their sign. Expected output: the host's C library
   (host_expect.sh). */
#include <stdio.h>
#include <string.h>

char buf[64], big[1200], big2[1200];

sign(n)
int n;
{
	if (n < 0)
		return -1;
	return n > 0;
}

at(p, base)
char *p, *base;
{
	if (!p)
		return -1;
	return p - base;
}

/* The n bytes at p as numbers. */
bytes(p, n)
char *p;
int n;
{
	while (n--)
		printf(" %d", *p++ & 255);
	putchar('\n');
	return 0;
}

/* strspn, strcspn, memchr (past a zero byte, a byte above 127, a count
   that stops before the byte) and strtok (leading, repeated and trailing
   delimiters, a set that changes between calls). */
searching()
{
	char *s;

	printf("strspn %d %d %d %d", strspn("abcabd", "abc"), strspn("", "ab"),
	    strspn("xyz", ""), strspn("aaa", "a"));
	printf(" strcspn %d %d %d %d\n", strcspn("hello, world", ",;"), strcspn("abc", ""),
	    strcspn("", "x"), strcspn("a\351b", "\351"));
	memcpy(buf, "ab\0cd\351e", 7);
	printf("memchr %d %d %d %d %d\n", at(memchr(buf, 'c', 7), buf), at(memchr(buf, 0, 7), buf),
	    at(memchr(buf, 233, 7), buf), at(memchr(buf, 'e', 6), buf), at(memchr(buf, 'a', 0), buf));
	strcpy(buf, ",,one,two;;three,");
	printf("strtok");
	for (s = strtok(buf, ",;"); s; s = strtok(0, ",;"))
		printf(" [%s]@%d", s, s - buf);
	printf(" then %d", at(strtok(0, ","), buf));
	strcpy(buf, "a b");
	s = strtok(buf, " ");
	printf(" [%s]", s);
	s = strtok(0, "");
	printf(" [%s]", s);
	strcpy(buf, ",;,");
	printf(" %d\n", at(strtok(buf, ",;"), buf));
	return 0;
}

main()
{
	char *s;
	int i;

	s = "hello, world";
	printf("strlen %d %d %d\n", strlen(""), strlen("a"), strlen(s));
	for (i = 0; i < 1000; i++)
		big[i] = 'a' + i % 26;
	printf("strlen of 1000: %d\n", strlen(big));

	printf("strcpy returns its target: %d\n", strcpy(buf, s) == buf);
	printf("strcpy [%s]", buf);
	strcpy(buf, "abc");
	printf(" [%s]", buf);
	strcpy(buf, "abcd");
	printf(" [%s]", buf);
	strcpy(buf, "");
	printf(" [%s]\n", buf);

	memset(buf, 'x', 10);
	strncpy(buf, "ab", 5);
	printf("strncpy pads:");
	bytes(buf, 7);
	memset(buf, 'x', 10);
	strncpy(buf, "abcdef", 3);
	printf("strncpy cuts:");
	bytes(buf, 5);

	strcpy(buf, "foo");
	strcat(buf, "bar");
	strcat(buf, "");
	printf("strcat [%s]\n", buf);
	strncat(buf, "bazooka", 3);
	strncat(buf, "!", 5);
	strncat(buf, "never", 0);
	printf("strncat [%s] %d\n", buf, strlen(buf));

	printf("strcmp %d %d %d", sign(strcmp("a", "b")), sign(strcmp("b", "a")),
	    sign(strcmp("abc", "abc")));
	printf(" %d %d %d %d\n", sign(strcmp("ab", "abc")), sign(strcmp("abc", "ab")),
	    sign(strcmp("", "")), sign(strcmp("\200", "a")));
	printf("strncmp %d %d %d", sign(strncmp("abcd", "abce", 3)),
	    sign(strncmp("abcd", "abce", 4)), sign(strncmp("ab", "ab", 10)));
	printf(" %d %d\n", sign(strncmp("x", "y", 0)), sign(strncmp("\377", "a", 1)));

	strcpy(buf, "a\351b");
	printf("strchr %d %d %d %d\n", at(strchr(s, 'o'), s), at(strchr(s, 'z'), s),
	    at(strchr(s, 0), s), at(strchr(buf, 233), buf));
	printf("strrchr %d %d %d\n", at(strrchr(s, 'o'), s), at(strrchr(s, 'q'), s),
	    at(strrchr(s, 'h'), s));
	printf("strstr %d %d %d", at(strstr(s, "world"), s), at(strstr(s, ""), s),
	    at(strstr(s, "worlds"), s));
	strcpy(buf, "aab");
	printf(" %d %d\n", at(strstr(buf, "ab"), buf), at(strstr(buf + 3, "a"), buf));

	strcpy(buf, "abcdefgh");
	memmove(buf + 1, buf, 5);
	printf("memmove up [%s]", buf);
	strcpy(buf, "abcdefgh");
	memmove(buf, buf + 1, 5);
	printf(" down [%s]", buf);
	strcpy(buf, "abcdefgh");
	printf(" returns its target %d\n", memmove(buf + 2, buf + 2, 3) == buf + 2);

	strcpy(buf, "abcdefghij");
	memset(buf, '*', 7);
	printf("memset [%s]", buf);
	memset(buf, 0, 1);
	printf(" [%s]", buf);
	printf(" returns its target %d\n", memset(buf, 'q', 0) == buf);

	printf("memcmp %d %d", sign(memcmp("abc", "abd", 3)), sign(memcmp("abc", "abd", 2)));
	printf(" %d %d\n", sign(memcmp("\377", "\001", 1)), sign(memcmp("a", "b", 0)));

	printf("memcpy returns its target %d", memcpy(big2, big, 1000) == big2);
	memcpy(big2 + 1000, "xyz", 3);
	printf(", copies all of 1000: %d %d", memcmp(big, big2, 1000), big2[999]);
	memcpy(buf, "odd", 3);
	buf[3] = 0;
	printf(" [%s]\n", buf);

	searching();
	return 0;
}
