main(){ { {
