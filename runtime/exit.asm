; exit(n): ends the program with status n & 255, after the streams' buffers
; are written, and with DOS's INT 0 handler back in place. _@_exit (status
; in AL) is the same end for the start-up.
; _@_onexit holds the routine that flushes the streams; the buffered output
; puts it there when it first buffers anything, so a program that never
; writes through a buffer carries no stream code.
_@exit:
        mov si,sp
        mov al,[si+2]
_@_exit:
        push ax
        call [_@_onexit]
        push ds                 ; DOS's INT 0 handler again (see startup.asm)
        lds dx,[_@int0]
        mov ax,2500h
        int 21h
        pop ds
        pop ax
        mov ah,4Ch
        int 21h

_@_onexit: dw _@_noexit
_@_noexit:
        ret
