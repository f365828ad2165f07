; strcmp(a, b): below, at or above zero as a sorts before, with or after b,
; byte by byte as unsigned values: the difference of the first two bytes that
; differ, or 0.
_@strcmp:
        mov si,sp
        mov di,[si+2]
        mov si,[si+4]
.next:  lodsb
        scasb
        jne .differ
        or al,al
        jnz .next
        xor bx,bx
        ret
.differ:
        xor ah,ah
        mov bl,[di-1]
        xor bh,bh
        sub ax,bx
        mov bx,ax
        ret
