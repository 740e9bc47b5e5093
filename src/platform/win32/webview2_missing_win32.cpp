#include "platform/win32/webview2_missing_win32.h"

#include <cstdio>

namespace ardesia::win32 {
namespace {

std::wstring hex_code(HRESULT code) {
  wchar_t text[16] = {};
  std::swprintf(text, std::size(text), L"0x%08lX", static_cast<unsigned long>(code));
  return text;
}

const wchar_t* cause(WebViewFailure::Kind kind) {
  switch (kind) {
    case WebViewFailure::Kind::LoaderMissing:
      return L"manca il file WebView2Loader.dll accanto al programma";
    case WebViewFailure::Kind::LoaderBroken:
      return L"il file WebView2Loader.dll accanto al programma \u00E8 danneggiato";
    case WebViewFailure::Kind::RuntimeMissing:
      return L"WebView2 Runtime non \u00E8 installato o non si avvia";
    case WebViewFailure::Kind::NoAnswer:
      return L"WebView2 Runtime non ha risposto";
  }
  return L"";
}

}  // namespace

std::wstring webview2_missing_text(const WebViewFailure& failure) {
  std::wstring text =
      L"Ardesia ha bisogno di Microsoft Edge WebView2 Runtime per mostrare le sue finestre.\n\n"
      L"Scarica gratis il programma di installazione \u00ABEvergreen\u00BB dalla pagina di "
      L"Microsoft dedicata a Microsoft Edge WebView2 Runtime (sul sito di Microsoft, sezione "
      L"Microsoft Edge per sviluppatori), installalo e riapri Ardesia.\n\n"
      L"Dettagli: ";
  text += cause(failure.kind);
  if (FAILED(failure.code)) text += L" (codice " + hex_code(failure.code) + L")";
  text += L".";
  // A loader that is missing or broken is a damaged installation.
  if (failure.kind == WebViewFailure::Kind::LoaderMissing ||
      failure.kind == WebViewFailure::Kind::LoaderBroken) {
    text += L"\nSe WebView2 Runtime c'\u00E8 gi\u00E0, reinstalla Ardesia dal sito.";
  }
  return text;
}

int tell_webview2_missing(const WebViewFailure& failure) {
  MessageBoxW(nullptr, webview2_missing_text(failure).c_str(), L"Ardesia",
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  return kWebView2MissingExitCode;
}

}  // namespace ardesia::win32
