main(){ int c; c = 'a; }
