/* Hand-written 8086 code in #asm blocks, in MASM form: DOS calls, labels of
   the block's own (one of them spelt like an instruction) and anonymous
   ones, globals named by the compiler's names, an argument read through BP,
   a string instruction, shifts, byte compares and data. The command tail is printed from where DOS
   stored it, as the start-up leaves it: the words copied down to 81h (no
   quotes) and each ended by a zero byte.
   Expected output worked out by hand. */
int total;
char buf[8];

#asm
greet DB 'hello',0
msg DB 'via DOS',10,'$'
#endasm

/* The bytes of the command tail at 80h (length) and 81h. */
tail()
{
#asm
 MOV CL,[80h]
 XOR CH,CH
 MOV DX,81h
 MOV BX,1
 MOV AH,40h
 INT 21h
 XOR CX,CX
#endasm
}

/* 1 + 2 + ... + n by a LOOP; the argument is read through BP. */
sum(n)
int n;
{
#asm
 PUSH BP
 MOV BP,SP
 MOV CX,[BP+4]
 XOR AX,AX
 JCXZ sumdone
loop: ADD AX,CX
 LOOP loop
sumdone:
 POP BP
 MOV BX,AX
#endasm
}

bump()
{
#asm
 MOV AX,_total
 ADD AX,5
 MOV _total,AX
 INC WORD PTR _total
#endasm
}

dosmsg()
{
#asm
 MOV DX,OFFSET msg
 MOV AH,9
 INT 21h
#endasm
}

copy()
{
#asm
 MOV SI,OFFSET greet
 MOV DI,OFFSET _buf
 MOV CX,6
 CLD
 REP MOVSB
#endasm
}

/* 1 when buf starts with 'h', else 0. */
firsth()
{
#asm
 MOV BX,0
 CMP BYTE PTR _buf,'h'
 JNE noth
 MOV BX,1
noth:
#endasm
}

/* (v << 1) >> 2 */
scale(v)
int v;
{
#asm
 MOV SI,SP
 MOV AX,[SI+2]
 SHL AX,1
 MOV CL,2
 SAR AX,CL
 XOR CX,CX
 MOV BX,AX
#endasm
}

/* The number of bits set in v, through MASM's anonymous labels. */
bits(v)
int v;
{
#asm
 MOV SI,SP
 MOV AX,[SI+2]
 XOR BX,BX
@@:
 OR AX,AX
 JZ @F
 SHR AX,1
 ADC BX,0
 JMP @B
@@:
#endasm
}

main()
{
	tail();
	putchar('\n');
	putnum(sum(10));
	putchar('\n');
	putnum(sum(0));
	putchar('\n');
	total = 7;
	bump();
	putnum(total);
	putchar('\n');
	dosmsg();
	copy();
	puts(buf);
	putnum(firsth());
	putchar('\n');
	putnum(scale(40));
	putchar('\n');
	putnum(bits(11));
	putchar(' ');
	putnum(bits(-1));
	putchar('\n');
	return 3;
}
