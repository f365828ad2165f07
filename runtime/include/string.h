/* string.h: strlen strcpy strncpy strcat strncat strcmp strncmp strchr
   strrchr strstr memcpy memmove memset memcmp. Bytes compare as 0..255. */
#ifndef NULL
#define NULL 0
#endif
