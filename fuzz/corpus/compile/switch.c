/* Exercises case and default labels, break and continue, inside and outside a switch. */
main(){ int i; switch(i){ case 1: break; default: ; default: ; } case 2: ; break; continue; }
