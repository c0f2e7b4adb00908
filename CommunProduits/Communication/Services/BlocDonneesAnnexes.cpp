#include "CommunProduits/Communication/Services/BlocDonneesAnnexes.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "CommunProduits/Serialisation/Encodage.h"

namespace {

// Room that the usual blocks fit in without growing, and the most that a thread keeps after a
// large block.
constexpr size_t kCapaciteBloc = 64;
constexpr size_t kCapaciteGardee = 64 * 1024;

// The bytes written since it was last emptied, in memory that it keeps from one block to the next.
// A position set past the end is filled with zeros by the next write, as in TFluxMemoire.
class TFluxEcritureBloc final : public TFlux {
 public:
  TFluxEcritureBloc() { FOctets.reserve(kCapaciteBloc); }

  void Vider() {
    if (FOctets.capacity() > kCapaciteGardee) std::vector<uint8_t>(kCapaciteBloc).swap(FOctets);
    FOctets.clear();
    FPosition = 0;
  }
  std::span<const uint8_t> Octets() const { return FOctets; }

  size_t Lire(void*, size_t) override { return 0; }
  size_t Ecrire(const void* ATampon, size_t ATaille) override {
    if (FOctets.size() < FPosition + ATaille) FOctets.resize(FPosition + ATaille);
    if (ATaille > 0) std::memcpy(FOctets.data() + FPosition, ATampon, ATaille);
    FPosition += ATaille;
    return ATaille;
  }
  uint64_t Position() const override { return FPosition; }
  void SetPosition(uint64_t APosition) override { FPosition = APosition; }
  uint64_t Taille() const override { return FOctets.size(); }
  void ReserverCapacite(uint64_t ATaille) override { FOctets.reserve(ATaille); }

 private:
  std::vector<uint8_t> FOctets;
  uint64_t FPosition = 0;
};

// Bytes read where they lie, owned by the caller for the time of the read.
class TFluxLectureBloc final : public TFlux {
 public:
  void Definir(std::span<const uint8_t> AOctets) {
    FOctets = AOctets;
    FPosition = 0;
  }

  size_t Lire(void* ATampon, size_t ATaille) override {
    if (FPosition >= FOctets.size()) return 0;
    const size_t n = std::min<uint64_t>(ATaille, FOctets.size() - FPosition);
    if (n > 0) std::memcpy(ATampon, FOctets.data() + FPosition, n);
    FPosition += n;
    return n;
  }
  size_t Ecrire(const void*, size_t) override { return 0; }
  uint64_t Position() const override { return FPosition; }
  void SetPosition(uint64_t APosition) override { FPosition = APosition; }
  uint64_t Taille() const override { return FOctets.size(); }
  const uint8_t* LireSurPlace(size_t ATaille) override {
    if (FPosition > FOctets.size() || ATaille > FOctets.size() - FPosition) return nullptr;
    const uint8_t* octets = FOctets.data() + FPosition;
    FPosition += ATaille;
    return octets;
  }

 private:
  std::span<const uint8_t> FOctets;
  uint64_t FPosition = 0;
};

// A formatter over a stream of its own, and whether a block is being written or read with it.
template <class F>
struct TFormateurBloc {
  F Flux;
  TPossede<TBinaryFormatter> Formateur = CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), Flux);
  bool Occupe = false;

  // Set back as a new formatter's: no context, the UTF-8 encoding.
  IBinaryFormatter& Preparer() {
    Formateur->SetContexte(nullptr);
    Formateur->SetEncodage(TEncodage::UTF8());
    return *Formateur;
  }
};

class TOccupation {
 public:
  explicit TOccupation(bool& AOccupe) : FOccupe(AOccupe) { FOccupe = true; }
  ~TOccupation() { FOccupe = false; }
  TOccupation(const TOccupation&) = delete;
  TOccupation& operator=(const TOccupation&) = delete;

 private:
  bool& FOccupe;
};

TBytes Ecrire(IGestionDonneesAnnexes& AGestion, int32_t AAutorisations,
              IBinaryFormatter& AFormateur, TFluxEcritureBloc& AFlux) {
  AFlux.Vider();
  AGestion.EcrireDonneesAnnexes(AFormateur, AAutorisations);
  return TBytes(AFlux.Octets().begin(), AFlux.Octets().end());
}

}  // namespace

TBytes EcrireBlocDonneesAnnexes(IGestionDonneesAnnexes& AGestion, int32_t AAutorisations) {
  thread_local TFormateurBloc<TFluxEcritureBloc> ecrivain;
  if (ecrivain.Occupe) {
    TFluxEcritureBloc flux;
    auto formateur = CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), flux);
    return Ecrire(AGestion, AAutorisations, *formateur, flux);
  }
  const TOccupation occupation(ecrivain.Occupe);
  return Ecrire(AGestion, AAutorisations, ecrivain.Preparer(), ecrivain.Flux);
}

IPtr<ITransactionBackendServices> LireBlocDonneesAnnexes(IGestionDonneesAnnexes& AGestion,
                                                         std::span<const uint8_t> ABloc,
                                                         int32_t AAutorisations,
                                                         int32_t AAutorisationsLocales) {
  thread_local TFormateurBloc<TFluxLectureBloc> lecteur;
  if (lecteur.Occupe) {
    TFluxLectureBloc flux;
    flux.Definir(ABloc);
    auto formateur = CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), flux);
    IBinaryFormatter& f = *formateur;
    return AGestion.CreerTransactionPourMethode(f, AAutorisations, AAutorisationsLocales);
  }
  const TOccupation occupation(lecteur.Occupe);
  lecteur.Flux.Definir(ABloc);
  IBinaryFormatter& formateur = lecteur.Preparer();
  // A budget of the block's own, as a new reader has.
  lecteur.Formateur->RelireDepuis(0);
  return AGestion.CreerTransactionPourMethode(formateur, AAutorisations, AAutorisationsLocales);
}
