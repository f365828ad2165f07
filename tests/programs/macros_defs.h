/* included by macros.c */
#define LIMIT 10
#define GREETING "from the header"
int fromhdr = 33;
