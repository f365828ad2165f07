; _envget(name, buf, room): looks the variable name up in the DOS
; environment, whose segment the PSP holds at 2Ch (0: the program has none):
; the length of its value, or -1 when it is not there. When buf is not NULL,
; copies the value and a zero byte into it, at most room bytes in all.
; Names compare exactly; the block is a run of NAME=value strings, each
; ended by a zero byte, and an empty string after the last.
_@_envget:
        push bp
        mov bp,sp               ; [bp+4] room, [bp+6] buf, [bp+8] name
        mov ax,[2Ch]
        or ax,ax
        jz .none
        push es
        mov es,ax
        xor si,si
.var:   cmp byte [es:si],0
        je .absent
        mov bx,[bp+8]
.name:  mov al,[bx]
        or al,al
        jz .name_end
        cmp al,[es:si]
        jne .next
        inc bx
        inc si
        jmp .name
.name_end:
        cmp byte [es:si],'='
        je .found
.next:  cmp byte [es:si],0      ; on to the byte after this string
        je .after
        inc si
        jmp .next
.after: inc si
        jmp .var
.found: inc si                  ; the value
        mov bx,si
.length:
        cmp byte [es:bx],0
        je .measured
        inc bx
        jmp .length
.measured:
        sub bx,si
        mov di,[bp+6]
        or di,di
        jz .done
        mov cx,[bp+4]
        jcxz .done
        dec cx                  ; room for the zero byte
        cmp cx,bx
        jbe .copy
        mov cx,bx
.copy:  push ds
        push es
        pop ds                  ; DS the environment, ES the program
        pop es
        rep movsb
        mov byte [es:di],0
        push es
        pop ds
.done:  pop es
        pop bp
        xor cx,cx
        ret
.absent:
        pop es
.none:  mov bx,-1
        pop bp
        xor cx,cx
        ret
