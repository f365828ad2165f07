/* A state machine over standard input: counts lines, words and bytes, the
   longest word, and echoes the input with each word capitalised. */
main()
{
	int c, lines, words, bytes, inword, len, longest;
	lines = words = bytes = inword = len = longest = 0;
	while ((c = getchar()) != -1) {
		bytes++;
		if (c == '\n')
			lines++;
		if (c == ' ' || c == '\n' || c == '\t') {
			inword = 0;
			len = 0;
		} else {
			if (!inword) {
				words++;
				if (c >= 'a' && c <= 'z')
					c = c - 'a' + 'A';
			}
			inword = 1;
			len++;
			if (len > longest)
				longest = len;
		}
		putchar(c);
	}
	putnum(lines);
	putchar(' ');
	putnum(words);
	putchar(' ');
	putnum(bytes);
	putchar(' ');
	putnum(longest);
	putchar('\n');
	return 0;
}
