#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

#include "CommunProduits/Base/Exception.h"

// Raises "fromIndex > toIndex", "fromIndex < 0" or "toIndex > arrayLen", in that order of checks.
void VerifierBornes(int32_t AArrayLen, int32_t AFromIndex, int32_t AToIndex);
// Minimum run length for a range of AN elements (AN >= 32 gives 16 to 32).
int32_t LongueurRunMin(int32_t AN);
[[noreturn]] void LeverContratComparaisonViole();

// Stable adaptive merge sort (TimSort: run detection, binary insertion, galloping merges) of
// word-sized elements (article pointers, numbers) with a comparison ACompare(a, b) giving a
// negative, zero or positive integer. Blocks move with memmove; merges that need at most 256
// buffered elements take no heap memory. An inconsistent comparison either finishes or raises
// "Comparison method violates its general contract!", never touching anything outside the range.
template <class T>
class TMergeSort {
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= 8, "word-sized elements only");

 public:
  static constexpr int32_t LongueurMinMerge = 32;
  static constexpr int32_t SeuilGalopInitial = 7;
  static constexpr int32_t LongueurTamponPile = 256;
  // 49 runs suffice below 2^31 elements; every push is checked all the same.
  static constexpr int32_t TaillePileRuns = 64;

  // Sorts AValeurs[ALo .. AHi - 1]; AHigh is the array's highest index.
  template <class C>
  static void Trier(T* AValeurs, int32_t AHigh, C&& ACompare, int32_t ALo, int32_t AHi) {
    VerifierBornes(AHigh + 1, ALo, AHi);
    int32_t restants = AHi - ALo;
    if (restants < 2) return;
    if (restants < LongueurMinMerge) {
      const int32_t run = CompterRun(AValeurs, ALo, AHi, ACompare);
      InsertionBinaire(AValeurs, ALo, AHi, ALo + run, ACompare);
      return;
    }
    TEtat<C> etat(AValeurs, ACompare);
    const int32_t runMin = LongueurRunMin(restants);
    int32_t lo = ALo;
    do {
      int32_t run = CompterRun(AValeurs, lo, AHi, ACompare);
      if (run < runMin) {
        const int32_t force = restants <= runMin ? restants : runMin;
        InsertionBinaire(AValeurs, lo, lo + force, lo + run, ACompare);
        run = force;
      }
      etat.EmpilerRun(lo, run);
      etat.MergeCollapse();
      lo += run;
      restants -= run;
    } while (restants != 0);
    etat.MergeForceCollapse();
  }

 private:
  static void Deplacer(T* ADest, const T* ASource, int32_t ANombre) {
    std::memmove(static_cast<void*>(ADest), static_cast<const void*>(ASource),
                 static_cast<size_t>(ANombre) * sizeof(T));
  }

  // Length of the run at ALo; a strictly descending run is reversed, so that equal elements keep
  // their order.
  template <class C>
  static int32_t CompterRun(T* A, int32_t ALo, int32_t AHi, C& ACompare) {
    int32_t hi = ALo + 1;
    if (hi == AHi) return 1;
    if (ACompare(A[hi++], A[ALo]) < 0) {
      while (hi < AHi && ACompare(A[hi], A[hi - 1]) < 0) ++hi;
      for (int32_t i = ALo, j = hi - 1; i < j; ++i, --j) {
        const T t = A[i];
        A[i] = A[j];
        A[j] = t;
      }
    } else {
      while (hi < AHi && ACompare(A[hi], A[hi - 1]) >= 0) ++hi;
    }
    return hi - ALo;
  }

  // A[ALo .. ADebut - 1] is sorted; inserts the rest, each after its equals.
  template <class C>
  static void InsertionBinaire(T* A, int32_t ALo, int32_t AHi, int32_t ADebut, C& ACompare) {
    if (ADebut == ALo) ++ADebut;
    for (; ADebut < AHi; ++ADebut) {
      const T pivot = A[ADebut];
      int32_t gauche = ALo;
      int32_t droite = ADebut;
      while (gauche < droite) {
        const int32_t milieu = static_cast<int32_t>((static_cast<uint32_t>(gauche) + droite) >> 1);
        if (ACompare(pivot, A[milieu]) < 0)
          droite = milieu;
        else
          gauche = milieu + 1;
      }
      const int32_t n = ADebut - gauche;
      if (n == 2) {
        A[gauche + 2] = A[gauche + 1];
        A[gauche + 1] = A[gauche];
      } else if (n == 1) {
        A[gauche + 1] = A[gauche];
      } else if (n > 0) {
        Deplacer(A + gauche + 1, A + gauche, n);
      }
      A[gauche] = pivot;
    }
  }

  static int32_t OffsetSuivant(int32_t AOfs, int32_t AMax) {
    return (AOfs & 0x40000000) ? AMax : 2 * AOfs + 1;
  }

  // Leftmost position in A[ABase .. ABase + ALongueur - 1] where AKey may go.
  template <class C>
  static int32_t GallopLeft(T AKey, const T* A, int32_t ABase, int32_t ALongueur, int32_t AHint,
                            C& ACompare) {
    int32_t dernier = 0;
    int32_t ofs = 1;
    if (ACompare(AKey, A[ABase + AHint]) > 0) {
      const int32_t max = ALongueur - AHint;
      while (ofs < max && ACompare(AKey, A[ABase + AHint + ofs]) > 0) {
        dernier = ofs;
        ofs = OffsetSuivant(ofs, max);
      }
      if (ofs > max) ofs = max;
      dernier += AHint;
      ofs += AHint;
    } else {
      const int32_t max = AHint + 1;
      while (ofs < max && ACompare(AKey, A[ABase + AHint - ofs]) <= 0) {
        dernier = ofs;
        ofs = OffsetSuivant(ofs, max);
      }
      if (ofs > max) ofs = max;
      const int32_t t = dernier;
      dernier = AHint - ofs;
      ofs = AHint - t;
    }
    ++dernier;
    while (dernier < ofs) {
      const int32_t m = dernier + ((ofs - dernier) >> 1);
      if (ACompare(AKey, A[ABase + m]) > 0)
        dernier = m + 1;
      else
        ofs = m;
    }
    return ofs;
  }

  // Rightmost position in A[ABase .. ABase + ALongueur - 1] where AKey may go.
  template <class C>
  static int32_t GallopRight(T AKey, const T* A, int32_t ABase, int32_t ALongueur, int32_t AHint,
                             C& ACompare) {
    int32_t dernier = 0;
    int32_t ofs = 1;
    if (ACompare(AKey, A[ABase + AHint]) < 0) {
      const int32_t max = AHint + 1;
      while (ofs < max && ACompare(AKey, A[ABase + AHint - ofs]) < 0) {
        dernier = ofs;
        ofs = OffsetSuivant(ofs, max);
      }
      if (ofs > max) ofs = max;
      const int32_t t = dernier;
      dernier = AHint - ofs;
      ofs = AHint - t;
    } else {
      const int32_t max = ALongueur - AHint;
      while (ofs < max && ACompare(AKey, A[ABase + AHint + ofs]) >= 0) {
        dernier = ofs;
        ofs = OffsetSuivant(ofs, max);
      }
      if (ofs > max) ofs = max;
      dernier += AHint;
      ofs += AHint;
    }
    ++dernier;
    while (dernier < ofs) {
      const int32_t m = dernier + ((ofs - dernier) >> 1);
      if (ACompare(AKey, A[ABase + m]) < 0)
        ofs = m;
      else
        dernier = m + 1;
    }
    return ofs;
  }

  template <class C>
  class TEtat {
   public:
    TEtat(T* AValeurs, C& ACompare) : FA(AValeurs), FCompare(ACompare) {}

    void EmpilerRun(int32_t ABase, int32_t ALongueur) {
      if (FNbRuns == TaillePileRuns) throw EListError(u"Pile des runs du tri saturée");
      FBaseRun[FNbRuns] = ABase;
      FLongueurRun[FNbRuns] = ALongueur;
      ++FNbRuns;
    }

    void MergeCollapse() {
      while (FNbRuns > 1) {
        int32_t n = FNbRuns - 2;
        if (n > 0 && FLongueurRun[n - 1] <= FLongueurRun[n] + FLongueurRun[n + 1]) {
          if (FLongueurRun[n - 1] < FLongueurRun[n + 1]) --n;
          MergeAt(n);
        } else if (FLongueurRun[n] <= FLongueurRun[n + 1]) {
          MergeAt(n);
        } else {
          break;
        }
      }
    }

    void MergeForceCollapse() {
      while (FNbRuns > 1) {
        int32_t n = FNbRuns - 2;
        if (n > 0 && FLongueurRun[n - 1] < FLongueurRun[n + 1]) --n;
        MergeAt(n);
      }
    }

   private:
    void MergeAt(int32_t AI) {
      int32_t base1 = FBaseRun[AI];
      int32_t len1 = FLongueurRun[AI];
      const int32_t base2 = FBaseRun[AI + 1];
      int32_t len2 = FLongueurRun[AI + 1];
      FLongueurRun[AI] = len1 + len2;
      if (AI == FNbRuns - 3) {
        FBaseRun[AI + 1] = FBaseRun[AI + 2];
        FLongueurRun[AI + 1] = FLongueurRun[AI + 2];
      }
      --FNbRuns;
      const int32_t k = GallopRight(FA[base2], FA, base1, len1, 0, FCompare);
      base1 += k;
      len1 -= k;
      if (len1 == 0) return;
      len2 = GallopLeft(FA[base1 + len1 - 1], FA, base2, len2, len2 - 1, FCompare);
      if (len2 == 0) return;
      if (len1 <= len2)
        MergeLo(base1, len1, base2, len2);
      else
        MergeHi(base1, len1, base2, len2);
    }

    T* AssurerCapacite(int32_t AMinCapacite) {
      if (FLongueurTampon < AMinCapacite) {
        uint32_t taille = static_cast<uint32_t>(AMinCapacite);
        taille |= taille >> 1;
        taille |= taille >> 2;
        taille |= taille >> 4;
        taille |= taille >> 8;
        taille |= taille >> 16;
        ++taille;
        const int32_t longueur = taille > 0x7FFFFFFFu ? AMinCapacite : static_cast<int32_t>(taille);
        FTamponTas.reset();
        FTamponTas = std::make_unique_for_overwrite<T[]>(static_cast<size_t>(longueur));
        FTampon = FTamponTas.get();
        FLongueurTampon = longueur;
      }
      return FTampon;
    }

    // Run 1 is copied aside and merged forward; its first element is known to follow run 2's
    // first, its last to end the merge.
    void MergeLo(int32_t ABase1, int32_t ALen1, int32_t ABase2, int32_t ALen2) {
      T* a = FA;
      T* tmp = AssurerCapacite(ALen1);
      Deplacer(tmp, a + ABase1, ALen1);
      int32_t c1 = 0;
      int32_t c2 = ABase2;
      int32_t dest = ABase1;
      int32_t len1 = ALen1;
      int32_t len2 = ALen2;
      a[dest++] = a[c2++];
      if (--len2 == 0) {
        Deplacer(a + dest, tmp + c1, len1);
        return;
      }
      if (len1 == 1) {
        Deplacer(a + dest, a + c2, len2);
        a[dest + len2] = tmp[c1];
        return;
      }
      int32_t seuil = FSeuilGalop;
      for (;;) {
        int32_t n1 = 0;
        int32_t n2 = 0;
        bool fin = false;
        do {
          if (FCompare(a[c2], tmp[c1]) < 0) {
            a[dest++] = a[c2++];
            ++n2;
            n1 = 0;
            if (--len2 == 0) fin = true;
          } else {
            a[dest++] = tmp[c1++];
            ++n1;
            n2 = 0;
            if (--len1 == 1) fin = true;
          }
        } while (!fin && (n1 | n2) < seuil);
        if (fin) break;
        do {
          n1 = GallopRight(a[c2], tmp, c1, len1, 0, FCompare);
          if (n1 != 0) {
            Deplacer(a + dest, tmp + c1, n1);
            dest += n1;
            c1 += n1;
            len1 -= n1;
            if (len1 <= 1) {
              fin = true;
              break;
            }
          }
          a[dest++] = a[c2++];
          if (--len2 == 0) {
            fin = true;
            break;
          }
          n2 = GallopLeft(tmp[c1], a, c2, len2, 0, FCompare);
          if (n2 != 0) {
            Deplacer(a + dest, a + c2, n2);
            dest += n2;
            c2 += n2;
            len2 -= n2;
            if (len2 == 0) {
              fin = true;
              break;
            }
          }
          a[dest++] = tmp[c1++];
          if (--len1 == 1) {
            fin = true;
            break;
          }
          --seuil;
        } while (n1 >= SeuilGalopInitial || n2 >= SeuilGalopInitial);
        if (fin) break;
        if (seuil < 0) seuil = 0;
        seuil += 2;
      }
      FSeuilGalop = seuil < 1 ? 1 : seuil;
      if (len1 == 1) {
        Deplacer(a + dest, a + c2, len2);
        a[dest + len2] = tmp[c1];
      } else if (len1 == 0) {
        LeverContratComparaisonViole();
      } else {
        Deplacer(a + dest, tmp + c1, len1);
      }
    }

    // Run 2 is copied aside and merged backward.
    void MergeHi(int32_t ABase1, int32_t ALen1, int32_t ABase2, int32_t ALen2) {
      T* a = FA;
      T* tmp = AssurerCapacite(ALen2);
      Deplacer(tmp, a + ABase2, ALen2);
      int32_t c1 = ABase1 + ALen1 - 1;
      int32_t c2 = ALen2 - 1;
      int32_t dest = ABase2 + ALen2 - 1;
      int32_t len1 = ALen1;
      int32_t len2 = ALen2;
      a[dest--] = a[c1--];
      if (--len1 == 0) {
        Deplacer(a + dest - (len2 - 1), tmp, len2);
        return;
      }
      if (len2 == 1) {
        dest -= len1;
        c1 -= len1;
        Deplacer(a + dest + 1, a + c1 + 1, len1);
        a[dest] = tmp[c2];
        return;
      }
      int32_t seuil = FSeuilGalop;
      for (;;) {
        int32_t n1 = 0;
        int32_t n2 = 0;
        bool fin = false;
        do {
          if (FCompare(tmp[c2], a[c1]) < 0) {
            a[dest--] = a[c1--];
            ++n1;
            n2 = 0;
            if (--len1 == 0) fin = true;
          } else {
            a[dest--] = tmp[c2--];
            ++n2;
            n1 = 0;
            if (--len2 == 1) fin = true;
          }
        } while (!fin && (n1 | n2) < seuil);
        if (fin) break;
        do {
          n1 = len1 - GallopRight(tmp[c2], a, ABase1, len1, len1 - 1, FCompare);
          if (n1 != 0) {
            dest -= n1;
            c1 -= n1;
            len1 -= n1;
            Deplacer(a + dest + 1, a + c1 + 1, n1);
            if (len1 == 0) {
              fin = true;
              break;
            }
          }
          a[dest--] = tmp[c2--];
          if (--len2 == 1) {
            fin = true;
            break;
          }
          n2 = len2 - GallopLeft(a[c1], tmp, 0, len2, len2 - 1, FCompare);
          if (n2 != 0) {
            dest -= n2;
            c2 -= n2;
            len2 -= n2;
            Deplacer(a + dest + 1, tmp + c2 + 1, n2);
            if (len2 <= 1) {
              fin = true;
              break;
            }
          }
          a[dest--] = a[c1--];
          if (--len1 == 0) {
            fin = true;
            break;
          }
          --seuil;
        } while (n1 >= SeuilGalopInitial || n2 >= SeuilGalopInitial);
        if (fin) break;
        if (seuil < 0) seuil = 0;
        seuil += 2;
      }
      FSeuilGalop = seuil < 1 ? 1 : seuil;
      if (len2 == 1) {
        dest -= len1;
        c1 -= len1;
        Deplacer(a + dest + 1, a + c1 + 1, len1);
        a[dest] = tmp[c2];
      } else if (len2 == 0) {
        LeverContratComparaisonViole();
      } else {
        Deplacer(a + dest - (len2 - 1), tmp, len2);
      }
    }

    T* FA;
    C& FCompare;
    int32_t FSeuilGalop = SeuilGalopInitial;
    std::unique_ptr<T[]> FTamponTas;
    T FTamponPile[LongueurTamponPile];
    T* FTampon = FTamponPile;
    int32_t FLongueurTampon = LongueurTamponPile;
    int32_t FNbRuns = 0;
    int32_t FBaseRun[TaillePileRuns];
    int32_t FLongueurRun[TaillePileRuns];
  };
};
