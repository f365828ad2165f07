/* In the nest, break and continue both bind to the do loop, the innermost. */
main(){ int i; for(i=0;i<3;i++){ while(i){ do { if(i) break; else continue; } while(0); } } for(;;) break; }
