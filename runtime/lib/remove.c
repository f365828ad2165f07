/* remove(name): deletes the file; 0, or -1 when it cannot be deleted.
   rename(old, new): renames the file; 0, or -1. */
remove(name)
char *name;
{
	return _ddel(name);
}

rename(old, new)
char *old, *new;
{
	return _dren(old, new);
}
