#pragma once

#include <atomic>
#include <cassert>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

// The platform's dynamic array: a reference-counted array shared by copies, whose count tells
// when a writer must take a private copy first. The count is atomic because a copy may be handed
// to another thread; the elements themselves are not guarded. New slots are value-initialised.
template <class T>
class TTableauDynamique {
  static_assert(alignof(T) <= 16, "storage is 16-aligned");

 public:
  TTableauDynamique() = default;
  explicit TTableauDynamique(int32_t ALongueur) {
    if (ALongueur > 0) FBloc = Allouer(ALongueur, nullptr, 0, false);
  }
  TTableauDynamique(const TTableauDynamique& AAutre) : FBloc(AAutre.FBloc) {
    if (FBloc) FBloc->Compte.fetch_add(1, std::memory_order_relaxed);
  }
  TTableauDynamique(TTableauDynamique&& AAutre) noexcept
      : FBloc(std::exchange(AAutre.FBloc, nullptr)) {}
  TTableauDynamique& operator=(TTableauDynamique AAutre) noexcept {
    std::swap(FBloc, AAutre.FBloc);
    return *this;
  }
  ~TTableauDynamique() { Relacher(FBloc); }

  int32_t Longueur() const { return FBloc ? FBloc->Longueur : 0; }
  bool EstVide() const { return FBloc == nullptr; }
  int32_t CompteReferences() const {
    return FBloc ? FBloc->Compte.load(std::memory_order_acquire) : 0;
  }

  T* Donnees() { return FBloc ? Elements(FBloc) : nullptr; }
  const T* Donnees() const { return FBloc ? Elements(FBloc) : nullptr; }
  T& operator[](int32_t AIndex) {
    assert(AIndex >= 0 && AIndex < Longueur());
    return Elements(FBloc)[AIndex];
  }
  const T& operator[](int32_t AIndex) const {
    assert(AIndex >= 0 && AIndex < Longueur());
    return Elements(FBloc)[AIndex];
  }
  T* begin() { return Donnees(); }
  T* end() { return Donnees() + Longueur(); }
  const T* begin() const { return Donnees(); }
  const T* end() const { return Donnees() + Longueur(); }

  // New length; the result is always a private array (the platform's SetLength).
  void SetLongueur(int32_t ALongueur) {
    if (ALongueur <= 0) {
      Relacher(std::exchange(FBloc, nullptr));
      return;
    }
    const int32_t gardes = Longueur() < ALongueur ? Longueur() : ALongueur;
    TEntete* nouveau =
        Allouer(ALongueur, FBloc ? Elements(FBloc) : nullptr, gardes, CompteReferences() == 1);
    Relacher(std::exchange(FBloc, nouveau));
  }

  // Replaces shared storage by a private copy before a write.
  void CopierSiPartage() {
    if (CompteReferences() > 1) SetLongueur(Longueur());
  }

 private:
  struct TEntete {
    std::atomic<int32_t> Compte;
    int32_t Longueur;
  };
  static constexpr size_t OffsetElements = 16;

  static T* Elements(TEntete* ABloc) {
    return std::launder(reinterpret_cast<T*>(reinterpret_cast<char*>(ABloc) + OffsetElements));
  }

  // Copies (or moves, when the source is private) the first AGardes source elements.
  static TEntete* Allouer(int32_t ALongueur, T* ASource, int32_t AGardes, bool ADeplacer) {
    void* brut = ::operator new(OffsetElements + sizeof(T) * static_cast<size_t>(ALongueur));
    auto* bloc = new (brut) TEntete{{1}, ALongueur};
    T* elements = reinterpret_cast<T*>(reinterpret_cast<char*>(bloc) + OffsetElements);
    int32_t construits = 0;
    try {
      for (; construits < AGardes; ++construits) {
        if (ADeplacer)
          new (elements + construits) T(std::move(ASource[construits]));
        else
          new (elements + construits) T(ASource[construits]);
      }
      for (; construits < ALongueur; ++construits) new (elements + construits) T();
    } catch (...) {
      std::destroy_n(elements, construits);
      ::operator delete(brut);
      throw;
    }
    return bloc;
  }

  static void Relacher(TEntete* ABloc) {
    if (!ABloc || ABloc->Compte.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    std::destroy_n(Elements(ABloc), ABloc->Longueur);
    ABloc->~TEntete();
    ::operator delete(ABloc);
  }

  TEntete* FBloc = nullptr;
};
