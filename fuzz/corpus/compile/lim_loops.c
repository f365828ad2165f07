/* Endless while loops nested without braces, the innermost holding an empty statement. */
main(){ while(1) while(1) while(1) while(1) while(1) while(1) while(1) while(1) while(1) while(1) while(1) while(1) ;}
