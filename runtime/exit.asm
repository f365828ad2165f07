; exit(n): ends the program with exit status n & 255.
_exit:
        mov si,sp
        mov al,[si+2]
        mov ah,4Ch
        int 21h
