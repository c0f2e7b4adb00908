#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Serialisation/Flux.h"

class TCustomTraceur;

// Called after each line written to the stream, with the complete line (prefixes and CR LF).
using TTraceChangeEvent = std::function<void(TCustomTraceur& ASender, StringView AChaine)>;

// The optional step-by-step tracer that many operations accept (an absent one is allowed
// everywhere): one text line per call, optionally numbered, dated and indented, in UTF-8, to a
// file (appended) or to a memory stream that the caller reads back. Callers never pass secrets.
// One thread at a time.
class TCustomTraceur {
 public:
  // A file name: the file, opened at its end with writers refused, or created; when neither
  // works, or without a name, a memory stream.
  explicit TCustomTraceur(StringView ANomFichier);
  virtual ~TCustomTraceur() = default;
  TCustomTraceur(const TCustomTraceur&) = delete;
  TCustomTraceur& operator=(const TCustomTraceur&) = delete;

  // Each returns the line produced, empty when nothing was.
  // Writes the paragraph's name as a line; the type is for specialised tracers.
  virtual String TracerDebutParagraphe(StringView ATypeParagraphe, StringView ANomParagraphe);
  // Nothing is written without activity or text; the line is still counted and returned when
  // the stream refuses it.
  virtual String TracerChaine(StringView AChaine);
  virtual String TracerChaine(StringView AChaine, std::span<const ArgFormat> AArgs);
  String TracerChaine(StringView AChaine, std::initializer_list<ArgFormat> AArgs) {
    return TracerChaine(AChaine, std::span<const ArgFormat>(AArgs.begin(), AArgs.size()));
  }
  // Writes nothing.
  virtual String TracerFinParagraphe(StringView ATypeParagraphe);
  // "name = value".
  virtual String TracerAttribut(StringView ANomAttribut, StringView AValeur);

  bool Actif() const { return FActif; }
  void SetActif(bool AActif) { FActif = AActif; }
  int32_t Indentation() const { return FIndentation; }
  // A negative level stores 0.
  void SetIndentation(int32_t AIndentation) { FIndentation = AIndentation < 0 ? 0 : AIndentation; }
  int32_t TailleIndent() const { return FTailleIndent; }
  // Clamped to 1..8.
  void SetTailleIndent(int32_t ATailleIndent);
  TFlux* Stream() const { return FStream.get(); }
  void SetStream(std::unique_ptr<TFlux> AStream) { FStream = std::move(AStream); }
  bool AvecNumerosDeLigne() const { return FAvecNumerosDeLigne; }
  void SetAvecNumerosDeLigne(bool AValeur) { FAvecNumerosDeLigne = AValeur; }
  bool AvecDateEtHeure() const { return FAvecDateEtHeure; }
  void SetAvecDateEtHeure(bool AValeur) { FAvecDateEtHeure = AValeur; }
  const TTraceChangeEvent& OnTraceChangeEvent() const { return FOnTraceChangeEvent; }
  void SetOnTraceChangeEvent(TTraceChangeEvent AEvenement) {
    FOnTraceChangeEvent = std::move(AEvenement);
  }
  // The number of the last line produced; never reset.
  int32_t LigneCourante() const { return FLigneCourante; }

 private:
  bool FActif = true;
  int32_t FIndentation = 0;
  int32_t FTailleIndent = 2;
  std::unique_ptr<TFlux> FStream;
  int32_t FLigneCourante = 0;
  bool FAvecNumerosDeLigne = false;
  bool FAvecDateEtHeure = false;
  TTraceChangeEvent FOnTraceChangeEvent;
};
