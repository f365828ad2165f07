; memset(d, c, n): sets n bytes at d to the byte c; returns d. Stores words,
; then the odd byte.
_@memset:
        mov si,sp
        mov di,[si+6]
        mov al,[si+4]
        mov ah,al
        mov cx,[si+2]
        mov bx,di
        shr cx,1
        rep stosw
        adc cx,cx
        rep stosb
        ret
