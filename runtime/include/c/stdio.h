/* stdio.h for C: the library's header (the one the dialect reads), whole,
   then the prototypes of its routines. C's fseek takes a long offset, two
   words where the dialect's fseek takes one: in C the name fseek stands
   for the library's _fseekl, which takes the long. FILE is a struct. */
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
#ifndef _VEK_FILE_T
#define _VEK_FILE_T
/* In C a stream is a record of the library's own, seven words that its
   routines read and write; a program holds FILE * and passes it on. The
   standard streams are the first three records of the table _iob. */
#undef FILE
typedef struct _vekstream {
	char *_ptr;     /* the next byte to read, or the next free byte to write */
	char *_rend;    /* the end of the bytes read ahead; 0 while not reading */
	char *_wend;    /* the end of the room to write; 0 while not writing */
	char *_buf;     /* the buffer; 0 until the stream is given one */
	unsigned _size; /* the buffer's size */
	int _handle;    /* the DOS file handle */
	int _flags;     /* 1 read, 2 write, 4 text, 8 end of file, 16 error, ... */
} FILE;
#undef stdin
#undef stdout
#undef stderr
#define stdin ((FILE *)_iob)
#define stdout ((FILE *)_iob + 1)
#define stderr ((FILE *)_iob + 2)
#endif
int printf(const char *format, ...);
int fprintf(FILE *stream, const char *format, ...);
int sprintf(char *s, const char *format, ...);
int snprintf(char *s, unsigned size, const char *format, ...);
int vprintf(const char *format, void *ap);
int vfprintf(FILE *stream, const char *format, void *ap);
int vsprintf(char *s, const char *format, void *ap);
int vsnprintf(char *s, unsigned size, const char *format, void *ap);
int scanf(const char *format, ...);
int fscanf(FILE *stream, const char *format, ...);
int sscanf(const char *s, const char *format, ...);
int putchar(int c);
int getchar(void);
int puts(const char *s);
int fputs(const char *s, FILE *stream);
int fputc(int c, FILE *stream);
int putc(int c, FILE *stream);
int fgetc(FILE *stream);
int getc(FILE *stream);
int ungetc(int c, FILE *stream);
char *fgets(char *s, int n, FILE *stream);
FILE *fopen(const char *name, const char *mode);
int fclose(FILE *stream);
int feof(FILE *stream);
int ferror(FILE *stream);
void clearerr(FILE *stream);
int fflush(FILE *stream);
unsigned fread(void *p, unsigned size, unsigned n, FILE *stream);
unsigned fwrite(const void *p, unsigned size, unsigned n, FILE *stream);
long ftell(FILE *stream);
#define fseek _fseekl
int fseek(FILE *stream, long offset, int origin);
void rewind(FILE *stream);
int remove(const char *name);
int rename(const char *old, const char *new);
void perror(const char *s);
int putstr(const char *s);
int putnum(int n);
