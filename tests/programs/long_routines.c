/* The run time's 32-bit routines, called from #asm the way compiled code
   calls them for long operands: the left operand pushed (high word, then
   low word), the right one in DX:BX, CX not zero and BP holding a mark.
   Each line of the input names a routine and gives the two operands as
   eight hex digits each; the program prints them and the result, and
   after it what the routine broke of its contract: CX not zero, BP not
   kept, the pushed words not removed. host/long_routines_host.c prints
   the same lines from the host's 32-bit arithmetic on the same input,
   which is how long_routines.out was made. */
#include <stdio.h>
#include <string.h>

int a[2], b[2], r[2];
int rcx, rbp, sp0, sp1;

#asm
 EXTRN __lmul:NEAR
 EXTRN __ldiv:NEAR
 EXTRN __lmod:NEAR
 EXTRN __ludiv:NEAR
 EXTRN __lumod:NEAR
 EXTRN __lshl:NEAR
 EXTRN __lshr:NEAR
 EXTRN __lushr:NEAR
routine DW __lmul,__ldiv,__lmod,__ludiv,__lumod,__lshl,__lshr,__lushr
#endasm

/* r = a op b by the routine numbered k in the table above. */
callop(k)
int k;
{
#asm
 MOV SI,SP
 MOV SI,[SI+2]
 SHL SI,1
 PUSH BP
 MOV BP,7A5Bh
 MOV _sp0,SP
 PUSH WORD PTR _a+2
 PUSH WORD PTR _a
 MOV BX,_b
 MOV DX,_b+2
 MOV CX,5
 CALL WORD PTR routine[SI]
 MOV _r,BX
 MOV _r+2,DX
 MOV _rcx,CX
 MOV _rbp,BP
 MOV _sp1,SP
 POP BP
 XOR CX,CX
#endasm
}

/* The routine's number for its name, -1 for none. */
opnum(s)
char *s;
{
	char *p;
	int k, n;

	p = "lmul ldiv lmod ludiv lumod lshl lshr lushr ";
	n = strlen(s);
	for (k = 0; *p; k++) {
		if (strncmp(p, s, n) == 0 && p[n] == ' ')
			return k;
		p = strchr(p, ' ') + 1;
	}
	return -1;
}

/* The value of four hex digits at s. */
hex4(s)
char *s;
{
	int n, i, c;

	n = 0;
	for (i = 0; i < 4; i++) {
		c = s[i];
		if (c >= 'a')
			c = c - 'a' + 10;
		else
			c = c - '0';
		n = (n << 4) + c;
	}
	return n;
}

/* The long at s, eight hex digits, into w[1] (high) and w[0]. */
hex8(s, w)
char *s;
int *w;
{
	w[1] = hex4(s);
	w[0] = hex4(s + 4);
}

main()
{
	char line[80], *p;
	int k;

	while (fgets(line, 80, stdin)) {
		p = strchr(line, ' ');
		if (!p)
			continue;
		*p = 0;
		k = opnum(line);
		if (k < 0) {
			printf("%s: no such routine\n", line);
			continue;
		}
		hex8(p + 1, a);
		hex8(p + 10, b);
		callop(k);
		printf("%s %04x%04x %04x%04x = %04x%04x", line, a[1], a[0], b[1], b[0], r[1],
		       r[0]);
		if (rcx)
			printf(" CX=%x", rcx);
		if (rbp != 0x7A5B)
			printf(" BP=%x", rbp);
		if (sp1 != sp0)
			printf(" SP moved by %d", sp1 - sp0);
		printf("\n");
	}
	return 0;
}
