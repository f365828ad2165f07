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
_@start:
        cld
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

_@noname: db 0
_@argv:   times 66 dw 0         ; argv[0], up to 63 words of 126 bytes, a spare
_Uend     equ _@end
