/* A long division by zero faults as an int one does: the routine's DIV by
   zero ends the program through the start-up's INT 0 handler ("divide
   error" on standard error, status 122), after what it wrote before.
   Expected output worked out by hand. */
#include <stdio.h>

int r;

#asm
 EXTRN __ldiv:NEAR
#endasm

/* 1000 / 0 in long operands. */
ldivzero()
{
#asm
 XOR AX,AX
 PUSH AX
 MOV AX,1000
 PUSH AX
 XOR BX,BX
 XOR DX,DX
 CALL __ldiv
 MOV _r,BX
 XOR CX,CX
#endasm
}

main()
{
	printf("before\n");
	ldivzero();
	printf("never printed %d\n", r);
	return 0;
}
