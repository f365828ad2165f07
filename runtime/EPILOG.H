; EPILOG.H: the end of every translated module. _@end marks the first byte
; past the program (the start-up publishes it as _Uend).
_@end:
