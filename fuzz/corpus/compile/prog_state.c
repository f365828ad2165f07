/*
 * state.c -- a switch-driven state machine: a scanner that splits a line
 * of text into names, numbers and symbols.
 *
 * Prints (the same text is in state.out):
 *   name   count
 *   symbol =
 *   name   count
 *   symbol +
 *   number 42
 *   symbol ;
 *   name   x7
 *   symbol =
 *   name   y
 *   symbol *
 *   number 13
 *   symbol ;
 *   12 tokens
 */

/* states of the scanner */
#define START 0
#define INNAME 1
#define INNUM 2

/* kinds of character */
#define END 0
#define BLANK 1
#define DIGIT 2
#define LETTER 3
#define OTHER 4

char *text = "count = count + 42; x7=y*13 ;";

kind(c)
int c;
{
	if (c == 0)
		return END;
	if (c == ' ' || c == '\t')
		return BLANK;
	if (c >= '0' && c <= '9')
		return DIGIT;
	if (c >= 'a' && c <= 'z' || c >= 'A' && c <= 'Z' || c == '_')
		return LETTER;
	return OTHER;
}

main()
{
	int state, i, c, value, count;

	state = START;
	i = 0;
	count = 0;
	for (;;) {
		c = text[i];
		switch (state) {
		case START:
			switch (kind(c)) {
			case LETTER:
				putstr("name   ");
				state = INNAME;
				continue;	/* the same character again, in the new state */
			case DIGIT:
				value = 0;
				state = INNUM;
				continue;
			case BLANK:
				break;
			case END:
				putnum(count);
				puts(" tokens");
				return 0;
			default:
				putstr("symbol ");
				putchar(c);
				putchar('\n');
				count++;
			}
			i++;
			break;
		case INNAME:
			if (kind(c) == LETTER || kind(c) == DIGIT) {
				putchar(c);
				i++;
			} else {
				putchar('\n');
				count++;
				state = START;
			}
			break;
		case INNUM:
			if (kind(c) == DIGIT) {
				value = value * 10 + c - '0';
				i++;
			} else {
				putstr("number ");
				putnum(value);
				putchar('\n');
				count++;
				state = START;
			}
			break;
		}
	}
}
