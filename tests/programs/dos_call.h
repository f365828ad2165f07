/* DOS services for the test programs that use files: the function numbers
   and int21(), which calls INT 21h from an #asm block; show() prints a result,
   found() counts the files a pattern matches. */
#define CREATE 60
#define OPEN 61
#define CLOSE 62
#define READ 63
#define WRITE 64
#define DELETE 65
#define SEEK 66
#define ATTRIBUTES 67
#define RENAME 86
#define SETDTA 26
#define FINDFIRST 78
#define FINDNEXT 79

int err, rcx;

/* INT 21h with AH, AL, BX, CX, DX and DI from the arguments. Returns AX;
   err is the DOS error code when DOS set the carry flag, else 0; rcx is CX
   as DOS left it. */
int21(ah, al, bx, cx, dx, di)
int ah, al, bx, cx, dx, di;
{
#asm
 PUSH BP
 MOV BP,SP
 MOV AH,[BP+14]
 MOV AL,[BP+12]
 MOV BX,[BP+10]
 MOV CX,[BP+8]
 MOV DX,[BP+6]
 MOV DI,[BP+4]
 INT 21h
 MOV _rcx,CX
 MOV WORD PTR _err,0
 JNC done
 MOV _err,AX
done:
 MOV BX,AX
 XOR CX,CX
 POP BP
#endasm
}

show(what, n)
char *what;
int n;
{
	putstr(what);
	putchar(' ');
	putnum(n);
	putchar('\n');
}

/* The number of files find first/next finds for pattern, through the DTA
   set before; err is 18 (no more files) after. */
found(pattern)
char *pattern;
{
	int n;

	n = 0;
	int21(FINDFIRST, 0, 0, 0, pattern, 0);
	while (err == 0) {
		n++;
		int21(FINDNEXT, 0, 0, 0, 0, 0);
	}
	return n;
}
