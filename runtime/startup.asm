; The start-up, placed at the .COM entry point (100h). It splits the command
; tail into words, calls main(argc, argv) with the compiler's calling
; convention and ends the program with main's return value as the exit status,
; the way exit does.
;
; argv is an array of word pointers to NUL-terminated words; argv[0] is an
; empty string (DOS does not pass the program name in the tail). Words are
; split at blanks and tabs, except between double quotes, which are taken
; out: "two words" is one argument, "" an empty one, a"b c"d is ab cd, as
; the DOS C run times read a command line.
;
; The zero-filled data (argv below, the module's and the library's) is
; reserved in .bss, from _@bss to _@end, past the image, where DOS leaves
; whatever memory held. The start-up first checks that it ends where an
; image of the same size could (at most FF00h, below the stack), clears it,
; and tells the machine where the data ends (INT 21h AH=FFh, which DOS
; ignores), so that a stack coming down into it is stopped as an overflow.
;
; A division by zero, or a quotient too large for its register, raises
; INT 0, and DOS's own handler returns to the division, which then fails
; again for ever. The start-up installs its own: it writes "divide error"
; on standard error and ends the program with status 122, after the
; streams' buffers are written, as exit does. The vector DOS had is kept
; and given back at the program's end (_@_exit).
section .bss
_@bss:
section .text
_@start:
        cld
        mov cx,(_@end-_@bss+1)/2  ; the words to clear
        mov ax,cx
        shl ax,1
        jc .too_large
        add ax,_@bss
        jc .too_large
        cmp ax,0FF00h
        ja .too_large
        mov di,_@bss
        xor ax,ax
        rep stosw
        mov dx,_@end
        mov ah,0FFh
        int 21h
        mov ax,3500h
        int 21h                 ; ES:BX: DOS's INT 0 handler
        mov [_@int0],bx
        mov [_@int0+2],es
        push ds
        pop es
        mov dx,_@divide_error
        mov ax,2500h
        int 21h
        mov word [_@argv],_@noname
        mov bp,_@argv+2         ; the next argv entry
        mov bx,1                ; argc
        ; End the tail with a CR at 81h+length (at most 126 characters, so
        ; the CR stays inside the PSP).
        mov al,[80h]
        cmp al,126
        jbe .length_ok
        mov al,126
.length_ok:
        mov si,81h
        xor ah,ah
        add si,ax
        mov byte [si],13
        mov si,81h
        mov di,si               ; the words are copied down, without quotes
.skip:  lodsb
        cmp al,' '
        je .skip
        cmp al,9
        je .skip
        cmp al,13
        je .done
        mov [bp],di             ; a word starts here
        add bp,2
        inc bx
        xor ch,ch               ; CH 1 between quotes
        dec si
.word:  lodsb
        cmp al,13
        je .word_end
        cmp al,'"'
        jne .byte
        xor ch,1
        jmp .word
.byte:  or ch,ch
        jnz .keep
        cmp al,' '
        je .word_end
        cmp al,9
        je .word_end
.keep:  stosb
        jmp .word
.word_end:                      ; DI is below SI: the zero lands on a byte read
        mov byte [di],0
        inc di
        cmp al,13
        jne .skip
.done:
        xor cx,cx               ; CX holds zero between templates
        push bx                 ; argc: the first argument lies deepest
        mov ax,_@argv
        push ax                 ; argv
        mov al,2                ; argument count
        call _main
        mov al,bl               ; exit status: main's return value
        jmp _@_exit             ; flushes the streams on the way out
.too_large:
        mov dx,.no_room
        mov cx,.no_room_end-.no_room
        mov bx,2                ; standard error
        mov ah,40h
        int 21h
        mov ax,4C78h            ; status 120, as for a .COM too large to load
        int 21h
.no_room: db "not enough memory for the program's data",10
.no_room_end:

section .bss
_@noname: resb 1
_@argv:   resw 66               ; argv[0], up to 63 words of 126 bytes, a spare
section .text
_Uend     equ _@end

; INT 0: the program's division failed.
_@divide_error:
        push cs
        pop ds
        push cs
        pop es
        cld
        mov dx,_@divide_text
        mov cx,_@divide_size
        mov bx,2
        mov ah,40h
        int 21h
        xor cx,cx
        mov al,122
        jmp _@_exit

_@int0:   dw 0,0                ; DOS's INT 0 handler
_@divide_text: db 'divide error (a division by zero or a quotient too large)',10
_@divide_size equ $-_@divide_text
