; The heap's bounds and arithmetic for malloc and calloc (lib/malloc.c).
; _hbase: the first byte past the program, where the heap begins.
; _sp(): the stack pointer; the heap stays a margin below it.
; _hnote(top): tells the machine where the heap now ends, so that vek86 stops
;   a stack that comes down into it as a stack overflow; DOS itself has no
;   function FFh and ignores the call.
; _umul(a, b): a * b unsigned, or 65535 when the product needs more than 16
;   bits (no request that large can be met).
_@_hbase: dw _@end
_@_sp:
        mov bx,sp
        ret
_@_hnote:
        mov si,sp
        mov dx,[si+2]
        mov ah,0FFh
        int 21h
        ret
_@_umul:
        mov si,sp
        mov ax,[si+4]
        mul word [si+2]
        mov bx,ax
        jnc .done
        mov bx,-1
.done:  xor cx,cx
        ret
