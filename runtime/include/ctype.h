/* ctype.h: isalpha isdigit isalnum isspace isupper islower isxdigit ispunct
   isprint iscntrl toupper tolower, for the ASCII characters; EOF and bytes
   above 127 belong to no class. */
