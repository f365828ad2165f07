/* high(): DX as the last call left it, the high word of a long result
   (the low word is the call's int result). An assignment of the result to
   a global between the call and high() keeps DX; one to a local does not,
   as the local's address passes through DX. */
high()
{
#asm
 MOV BX,DX
#endasm
}
