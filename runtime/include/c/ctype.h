/* ctype.h for C: the library's header (the one the dialect reads), whole,
   then the prototypes of its routines. */
/* ctype.h: isalpha isdigit isalnum isspace isupper islower isxdigit ispunct
   isprint iscntrl toupper tolower, for the ASCII characters; EOF and bytes
   above 127 belong to no class. */
int isalpha(int c);
int isdigit(int c);
int isalnum(int c);
int isspace(int c);
int isupper(int c);
int islower(int c);
int isxdigit(int c);
int ispunct(int c);
int isprint(int c);
int iscntrl(int c);
int toupper(int c);
int tolower(int c);
