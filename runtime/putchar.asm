; putchar(c): writes the byte c to standard output; returns c.
_putchar:
        mov si,sp
        mov ax,[si+2]
        push ax                 ; the byte to write, at [SP]
        mov dx,sp
        mov bx,1                ; standard output
        mov cx,1
        mov ah,40h
        int 21h
        pop bx                  ; c
        xor cx,cx
        ret
