; putstr(s): writes the string s to standard output, no line feed; returns 0.
_putstr:
        mov si,sp
        mov dx,[si+2]
        call _@writez
        xor bx,bx
        ret
