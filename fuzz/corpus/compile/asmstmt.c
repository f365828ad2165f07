/* A function body made up solely of an inline assembler block. */
main(){
#asm
 nop
#endasm
}
