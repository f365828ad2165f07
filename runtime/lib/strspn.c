/* strspn(s, set): the length of the start of s made of bytes of set.
   strcspn(s, set): the length of the start of s made of other bytes. */
strspn(s, set)
char *s, *set;
{
	char *p;

	for (p = s; *p && strchr(set, *p); p++)
		;
	return p - s;
}

strcspn(s, set)
char *s, *set;
{
	char *p;

	for (p = s; *p && !strchr(set, *p); p++)
		;
	return p - s;
}
