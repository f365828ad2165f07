/* Constants in several notations; 017 is octal 15 and 077 is 63. */
int a = 0x1F + 017 + '\n' + 'ab';
int b[3] = {1,2,3};
char c[] = "x\ty\"z\\";
main(){ return 077 + 0xffff + 65535 + -32768; }
