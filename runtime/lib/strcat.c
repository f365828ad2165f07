/* strcat(d, s): appends s to the string d; returns d. */
strcat(d, s)
char *d, *s;
{
	strcpy(d + strlen(d), s);
	return d;
}
