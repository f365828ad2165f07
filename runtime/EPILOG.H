; EPILOG.H: the end of every translated module. _@end marks the first byte
; past the program, its zero-filled data included (the start-up publishes it
; as _Uend): the heap begins there.
section .bss
_@end:
