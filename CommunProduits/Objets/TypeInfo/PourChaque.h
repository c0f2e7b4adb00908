#pragma once

// KZ_POUR_CHAQUE(M, Contexte, a, b, c) gives M(Contexte, a), M(Contexte, b), M(Contexte, c): up to
// 256 elements, through repeated rescans.

#define KZ_PARENTHESES_ ()
#define KZ_DEPLIER_(...) KZ_DEPLIER4_(KZ_DEPLIER4_(KZ_DEPLIER4_(KZ_DEPLIER4_(__VA_ARGS__))))
#define KZ_DEPLIER4_(...) KZ_DEPLIER3_(KZ_DEPLIER3_(KZ_DEPLIER3_(KZ_DEPLIER3_(__VA_ARGS__))))
#define KZ_DEPLIER3_(...) KZ_DEPLIER2_(KZ_DEPLIER2_(KZ_DEPLIER2_(KZ_DEPLIER2_(__VA_ARGS__))))
#define KZ_DEPLIER2_(...) KZ_DEPLIER1_(KZ_DEPLIER1_(KZ_DEPLIER1_(KZ_DEPLIER1_(__VA_ARGS__))))
#define KZ_DEPLIER1_(...) __VA_ARGS__

#define KZ_POUR_CHAQUE(Macro, Contexte, ...) \
  __VA_OPT__(KZ_DEPLIER_(KZ_POUR_CHAQUE_AIDE_(Macro, Contexte, __VA_ARGS__)))
#define KZ_POUR_CHAQUE_AIDE_(Macro, Contexte, Premier, ...) \
  Macro(Contexte, Premier)                                  \
      __VA_OPT__(, KZ_POUR_CHAQUE_ENCORE_ KZ_PARENTHESES_(Macro, Contexte, __VA_ARGS__))
#define KZ_POUR_CHAQUE_ENCORE_() KZ_POUR_CHAQUE_AIDE_
