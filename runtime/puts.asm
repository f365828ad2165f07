; puts(s): writes the string s and a line feed to standard output; returns 0.
_puts:
        mov si,sp
        mov dx,[si+2]
        call _@writez
        mov ax,10
        push ax                 ; the line feed, at [SP]
        mov dx,sp
        mov bx,1
        mov cx,1
        mov ah,40h
        int 21h
        pop ax
        xor bx,bx
        xor cx,cx
        ret
