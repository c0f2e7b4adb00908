#pragma once

#include <bit>
#include <cstring>
#include <optional>
#include <typeinfo>

#include "CommunProduits/Serialisation/CustomFormateur.h"

// The byte form of every remote call and of the object database: little-endian values at their
// natural width, strings (in the formatter's encoding) and byte blocks as a signed 32-bit count
// followed by the bytes, no names, no tags, no padding. A reader calls the same operations, in the
// same order, with the same types, as the writer did.
//
//   operation                         bytes      content
//   EcrireBooleen                     1          1 or 0; any non-zero byte reads true
//   EcrireEntier8 / Naturel8          1
//   EcrireEntier16 / Naturel16        2
//   EcrireEntier32 / Naturel32        4          also EcrireEntier / EcrireCardinal
//   EcrireEntier64 / Naturel64        8
//   EcrireReelSimple / EcrireReel     4 / 8      IEEE 754
//   EcrireDateHeure                   8          the day count as a double; the UTC flag is
//                                                not kept
//   EcrireCaractere                   2          one UTF-16 code unit
//   EcrireGuid                        16         Windows memory layout
//   EcrireOctets / EcrireChaine       4 + n      count n (signed), then the n bytes
//   EcrireTableauEntiers / Cardinaux  4 + 4n     count, then each element
//   EcrireTampon                      size       the area as it stands, no count
//   meta-information, class           string     its name, "NIL" for none
//   object                            string...  its class meta-information's name, then its
//                                                members
//   element operations                0
// By type description: an enumeration is its ordinal on 4 bytes, a set its n bit bytes (no count),
// a dynamic array its count then each element; with ParNom enumerations and sets take the base's
// forms by name.
class IBinaryFormatter : public IFormatter {
 public:
  static constexpr TGUID IID{"{8108BB82-8C3D-43F2-9B13-B5E18CE1B96A}"};
  using Parent = IFormatter;

  // The whole source, from its start, as an unsigned 32-bit count then its bytes.
  virtual void EcrireContenuFlux(TFlux& ASource) = 0;
  // Appends a block written by EcrireContenuFlux to ACible at its position.
  virtual void LireContenuFlux(TFlux& ACible) = 0;
  // Whether the next block holds exactly these bytes: consumed when it does, else the position is
  // kept.
  virtual bool TesterOctets(std::span<const uint8_t> AAttendu) = 0;
  virtual bool TesterChaine(StringView AAttendu) = 0;
  virtual bool TesterEntier(int32_t AAttendu) = 0;
};

// IBinaryFormatter extends IFormatter, which the base already implements: the object has two
// IFormatter bases, so its users take it as IBinaryFormatter (IBinaryFormatter& f = *formateur).
class TBinaryFormatter : public TImplemente<TCustomFormateur, IBinaryFormatter> {
 public:
  KZ_CLASSE(TBinaryFormatter, TCustomFormateur)

  // Whole streams are copied in pieces of this size.
  static constexpr size_t kTailleMorceauCopie = 0x100000;

  using TImplemente::TImplemente;

  // What the base implements, for the IFormatter of IBinaryFormatter.
  TFlux& GetFlux() override { return TCustomFormateur::GetFlux(); }
  TMethodesParametreesFormateur& GetMethodesParametrees() override {
    return TCustomFormateur::GetMethodesParametrees();
  }
  const TEncodage& GetEncodage() override { return TCustomFormateur::GetEncodage(); }
  void SetEncodage(const TEncodage& AEncodage) override {
    TCustomFormateur::SetEncodage(AEncodage);
  }
  IPtr<IContexteSerialisation> GetContexte() override { return TCustomFormateur::GetContexte(); }
  void SetContexte(IPtr<IContexteSerialisation> AContexte) override {
    TCustomFormateur::SetContexte(std::move(AContexte));
  }
  void EcrireEntier(int32_t AValeur) override { TCustomFormateur::EcrireEntier(AValeur); }
  int32_t LireEntier() override { return TCustomFormateur::LireEntier(); }
  void EcrireCardinal(uint32_t AValeur) override { TCustomFormateur::EcrireCardinal(AValeur); }
  uint32_t LireCardinal() override { return TCustomFormateur::LireCardinal(); }
  void EcrireClasse(const TClasse* AClasse) override { TCustomFormateur::EcrireClasse(AClasse); }
  const TClasse* LireClasse() override { return TCustomFormateur::LireClasse(); }
  void EcrireTableauEntiers(std::span<const int32_t> AValeur) override {
    TCustomFormateur::EcrireTableauEntiers(AValeur);
  }
  std::vector<int32_t> LireTableauEntiers() override {
    return TCustomFormateur::LireTableauEntiers();
  }
  void EcrireTableauCardinaux(std::span<const uint32_t> AValeur) override {
    TCustomFormateur::EcrireTableauCardinaux(AValeur);
  }
  std::vector<uint32_t> LireTableauCardinaux() override {
    return TCustomFormateur::LireTableauCardinaux();
  }
  void EcrireObjetInterface(IInterface* AInstance, TypeClasseFormatSerialisation AFormat) override {
    TCustomFormateur::EcrireObjetInterface(AInstance, AFormat);
  }
  IPtr<IInterface> LireObjetInterface(TypeClasseFormatSerialisation AFormat) override {
    return TCustomFormateur::LireObjetInterface(AFormat);
  }
  void EcrireObjet(TObject* AObjet, TypeClasseFormatSerialisation AFormat) override {
    TCustomFormateur::EcrireObjet(AObjet, AFormat);
  }
  TObjetPossede LireObjet(TypeClasseFormatSerialisation AFormat) override {
    return TCustomFormateur::LireObjet(AFormat);
  }
  void ReserverCapacite(uint64_t ATaille) override { TCustomFormateur::ReserverCapacite(ATaille); }
  void ImputerAllocation(uint64_t ATaille) override {
    TCustomFormateur::ImputerAllocation(ATaille);
  }

  void EcrireValeur(const void* AValeur, OptionsValeur AOptions, const TTypeInfo& AType) override;
  void LireValeur(void* AValeur, OptionsValeur AOptions, const TTypeInfo& AType) override;

  void EcrireBooleen(bool AValeur) override { EcrireFixe(static_cast<uint8_t>(AValeur ? 1 : 0)); }
  bool LireBooleen() override { return LireFixe<uint8_t>() != 0; }
  void EcrireEntier8(int8_t AValeur) override { EcrireFixe(AValeur); }
  int8_t LireEntier8() override { return LireFixe<int8_t>(); }
  void EcrireEntier16(int16_t AValeur) override { EcrireFixe(AValeur); }
  int16_t LireEntier16() override { return LireFixe<int16_t>(); }
  void EcrireEntier32(int32_t AValeur) override { EcrireFixe(AValeur); }
  int32_t LireEntier32() override { return LireFixe<int32_t>(); }
  void EcrireEntier64(int64_t AValeur) override { EcrireFixe(AValeur); }
  int64_t LireEntier64() override { return LireFixe<int64_t>(); }
  void EcrireNaturel8(uint8_t AValeur) override { EcrireFixe(AValeur); }
  uint8_t LireNaturel8() override { return LireFixe<uint8_t>(); }
  void EcrireNaturel16(uint16_t AValeur) override { EcrireFixe(AValeur); }
  uint16_t LireNaturel16() override { return LireFixe<uint16_t>(); }
  void EcrireNaturel32(uint32_t AValeur) override { EcrireFixe(AValeur); }
  uint32_t LireNaturel32() override { return LireFixe<uint32_t>(); }
  void EcrireNaturel64(uint64_t AValeur) override { EcrireFixe(AValeur); }
  uint64_t LireNaturel64() override { return LireFixe<uint64_t>(); }
  void EcrireReelSimple(float AValeur) override { EcrireFixe(AValeur); }
  float LireReelSimple() override { return LireFixe<float>(); }
  void EcrireReel(double AValeur) override { EcrireFixe(AValeur); }
  double LireReel() override { return LireFixe<double>(); }
  void EcrireDateHeure(TDateTime AValeur, bool AEstUTC) override;
  TDateTime LireDateHeure(bool AEstUTC) override;
  void EcrireCaractere(char16_t AValeur) override { EcrireFixe(AValeur); }
  char16_t LireCaractere() override { return LireFixe<char16_t>(); }
  void EcrireChaine(StringView AValeur) override;
  String LireChaine() override;
  void EcrireGuid(const TGUID& AValeur) override;
  TGUID LireGuid() override;
  void EcrireOctets(std::span<const uint8_t> AValeur) override;
  TBytes LireOctets() override;
  void EcrireTampon(const void* AAdresse, size_t ATaille) override;
  void LireTampon(void* AAdresse, size_t ATaille) override;
  void DebutElementEcriture(StringView ANom) override { (void)ANom; }
  void DebutElementLecture(StringView ANom) override { (void)ANom; }
  void FinElementEcriture() override {}
  void FinElementLecture() override {}

  void EcrireContenuFlux(TFlux& ASource) override;
  void LireContenuFlux(TFlux& ACible) override;
  bool TesterOctets(std::span<const uint8_t> AAttendu) override;
  bool TesterChaine(StringView AAttendu) override;
  bool TesterEntier(int32_t AAttendu) override;

 protected:
  ~TBinaryFormatter() override = default;

 private:
  static_assert(std::endian::native == std::endian::little, "the byte form is little-endian");

  // One stream call of exactly the value's width. A stream that holds its bytes lends them to
  // the reader: a copy of fixed width, without a call to memcpy.
  template <class T>
  void EcrireFixe(T AValeur) {
    if (EcrireFlux(&AValeur, sizeof AValeur) != sizeof AValeur) ErreurEcritureFlux();
  }
  template <class T>
  T LireFixe() {
    T valeur;
    if (const uint8_t* enPlace = LireSurPlace(sizeof valeur))
      std::memcpy(&valeur, enPlace, sizeof valeur);
    else if (LireFlux(&valeur, sizeof valeur) != sizeof valeur)
      ErreurLectureFlux();
    return valeur;
  }

  // The stream's calls, made directly on a memory stream (FMemoire).
  size_t EcrireFlux(const void* AAdresse, size_t ATaille) {
    return FMemoire ? FMemoire->TFluxMemoire::Ecrire(AAdresse, ATaille)
                    : Flux().Ecrire(AAdresse, ATaille);
  }
  size_t LireFlux(void* AAdresse, size_t ATaille) {
    return FMemoire ? FMemoire->TFluxMemoire::Lire(AAdresse, ATaille)
                    : Flux().Lire(AAdresse, ATaille);
  }
  const uint8_t* LireSurPlace(size_t ATaille) {
    return FMemoire ? FMemoire->TFluxMemoire::LireSurPlace(ATaille) : Flux().LireSurPlace(ATaille);
  }

  // The fewest bytes an element of AType takes in this form, none for kinds it cannot read.
  static std::optional<uint64_t> TailleMinimale(const TTypeInfo& AType, OptionsValeur AOptions);
  // A block's count, checked against the bytes left before anything is sized to it.
  uint32_t LireNombreOctets();
  // ALongueur bytes of the stream into AOctets, copied once and never zeroed first.
  void LireOctetsDans(TBytes& AOctets, uint32_t ALongueur);

  // The stream when it is exactly a TFluxMemoire, as a message's is: its calls then need no
  // dispatch, and the values of fixed width are inlined. A derived stream may change what they
  // do, so it keeps the virtual calls.
  static TFluxMemoire* FluxMemoireExact(TFlux& AFlux) {
    return typeid(AFlux) == typeid(TFluxMemoire) ? static_cast<TFluxMemoire*>(&AFlux) : nullptr;
  }
  TFluxMemoire* const FMemoire = FluxMemoireExact(TCustomFormateur::Flux());
  TBytes FTampon;  // encoded strings, grown as needed and kept
};
