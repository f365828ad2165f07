#!/usr/bin/env python3
"""Checks the generator's evaluator, the oracle of the differential test, on
cases worked out by hand, and that a seed always yields the same program."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen  # noqa: E402

N = lambda v: ("num", v)  # noqa: E731


def run(body, result, globals_=()):
    f = gen.Func("main", [], [gen.Var("k0", "int", "local")], body, result)
    m = gen.Machine(list(globals_))
    return m, m.call(f, [])


class Arithmetic(unittest.TestCase):
    def test_operators_wrap_to_16_bits(self):
        cases = [
            ("+", 32767, 1, -32768), ("-", -32768, 1, 32767), ("*", 300, 300, 24464),
            ("*", -1, -32768, -32768), ("/", -7, 2, -3), ("%", -7, 2, -1), ("/", 7, -2, -3),
            ("%", 7, -2, 1), ("/", -32768, 7, -4681), ("<<", 1, 15, -32768),
            ("<<", 3, 14, -16384), (">>", -32768, 15, -1), (">>", -7, 1, -4),
            ("&", -1, 255, 255), ("|", -256, 15, -241), ("^", -1, 5, -6),
            ("<", -1, 0, 1), (">=", -32768, 32767, 0),
        ]
        for op, a, b, want in cases:
            with self.subTest(op=op, a=a, b=b):
                self.assertEqual(gen.BINARY[op](a, b), want)

    def test_division_overflow_is_refused(self):
        with self.assertRaises(gen.Fault):
            gen.divide(-32768, -1)

    def test_char_store_keeps_the_signed_low_byte(self):
        c = gen.Var("c", "char", "global")
        c.init = 300
        m, value = run([("expr", ("set", c, "+", N(200), None))], ("var", c), [c])
        # 300 is stored as 44; 44 + 200 = 244 is stored as -12
        self.assertEqual(value, -12)
        self.assertEqual(m.globals["c"], -12)

    def test_char_parameter_sees_the_low_byte(self):
        p = gen.Var("p0", "char", "local")
        f = gen.Func("f0", [p], [], [], ("var", p))
        self.assertEqual(gen.Machine([]).call(f, [383]), 127)


class Statements(unittest.TestCase):
    def test_logical_operators_stop_early(self):
        g = gen.Var("g", "int", "global")
        g.init = 0
        step = ("step", g, "++", True)
        m, value = run([("print", ("logic", "&&", N(0), step)),
                        ("print", ("logic", "||", N(5), step)),
                        ("print", ("logic", "||", N(0), step))], ("var", g), [g])
        self.assertEqual(m.output, ["0\n", "1\n", "1\n"])
        self.assertEqual(value, 1)

    def test_switch_falls_through_and_takes_default(self):
        g = gen.Var("g", "int", "global")
        g.init = 0
        add = lambda n: ("expr", ("set", g, "+", N(n), None))  # noqa: E731
        cases = [(1, [add(1)]), (2, [add(10), ("break",)]), (3, [add(100)])]
        for subject, default, want in [(1, None, 11), (3, None, 100), (9, None, 0),
                                       (9, (1, [add(1000)]), 1010), (3, (3, [add(1000)]), 1100)]:
            with self.subTest(subject=subject, default=default):
                g.init = 0
                _, value = run([("switch", N(subject), cases, default)], ("var", g), [g])
                self.assertEqual(value, want)

    def test_loops_count_and_continue_keeps_counting(self):
        k = gen.Var("k0", "int", "local")
        g = gen.Var("g", "int", "global")
        for kind, n, want in [("for", 4, 6), ("while", 4, 10), ("do", 0, 1), ("do", 3, 6)]:
            with self.subTest(kind=kind, n=n):
                g.init = 0
                skip = ("if", ("bin", "==", ("var", k), N(2)), [("continue",)], None)
                body = [("expr", ("set", g, "+", ("var", k), None)), skip,
                        ("expr", ("set", g, "+", N(0), None))]
                _, value = run([(kind, k, n, body)], ("var", g), [g])
                self.assertEqual(value, want)


class Generation(unittest.TestCase):
    def test_a_seed_always_gives_the_same_program(self):
        for seed in (1, 77, 4096):
            self.assertEqual(gen.generate(seed), gen.generate(seed))
        self.assertNotEqual(gen.generate(1)[0], gen.generate(2)[0])

    def test_programs_stay_within_the_dialect_limits(self):
        for seed in range(1, 60):
            src = gen.generate(seed)[0]
            with self.subTest(seed=seed):
                self.assertLessEqual(max(len(l) for l in src.split("\n")), gen.MAX_LINE)
                self.assertNotIn('"', src)
                self.assertLessEqual(src.count("case "), 60)


if __name__ == "__main__":
    unittest.main()
