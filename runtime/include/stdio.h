/* stdio.h: streams, formatted output and files of the vek library.
   A FILE * points at a stream's record. Routines: printf sprintf fprintf
   putchar getchar puts fputs fputc putc fgetc getc ungetc fgets fopen
   fclose feof ferror fflush fread fwrite fseek ftell rewind remove rename,
   and the run time's putstr and putnum. */
#ifndef EOF
#define EOF (-1)
#define FILE int
#define stdin _iob
#define stdout (_iob+7)
#define stderr (_iob+14)
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2
extern int _iob[];
#endif
#ifndef NULL
#define NULL 0
#endif
