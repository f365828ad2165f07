/* Jumps forward, backward and out of a nested block to an empty statement. */
main(){ int i; goto out; lab: i++; goto lab; goto 5; out: ; { int j; goto out; } }
