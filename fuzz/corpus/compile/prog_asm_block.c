/* #asm blocks are copied into the module as written: one inside a function
   body sets the primary register, which the function then returns. Expected
   output worked out by hand. */
answer()
{
#asm
; the block's own comment
 MOV BX,42

 ADD BX,BX
#endasm
}

main()
{
	putnum(answer());
	putchar('\n');
	return 0;
}
