; _@writez: writes the NUL-terminated string at DX to standard output.
; Internal helper of puts and putstr. Leaves CX zero.
_@writez:
        mov si,dx
.scan:  cmp byte [si],0
        je .found
        inc si
        jmp .scan
.found: mov cx,si
        sub cx,dx
        jz .done
        mov bx,1                ; standard output
        mov ah,40h
        int 21h
.done:  xor cx,cx
        ret
