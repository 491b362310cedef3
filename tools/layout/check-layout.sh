#!/usr/bin/env bash
# The include rule of src/: a lower folder never includes a higher one (base < core < gui < ui < main),
# inside core the service interfaces come first (platform < app < content < notes, skins), inside gui
# the shared controls come first (widgets < web < dialogs < config < window), base and
# core include no header of Qt Widgets or Qt WebEngine, and the scheduler includes only itself and
# no Qt at all. The content side (server) stands beside them: it includes only base and itself, and
# only ui and main include it. The skins module's exception (core/skins/SkinFileError.h) is included
# only inside that module: no exception crosses a module's boundary. Prints every breach and fails
# when there is one.
#   check-layout.sh SRC_DIR [FORBIDDEN_QT_HEADER_DIR ...]
set -euo pipefail
src=${1:?usage: check-layout.sh SRC_DIR [FORBIDDEN_QT_HEADER_DIR ...]}
shift
forbidden_dirs=("$@")

# The rank of a folder path below src/ (core is ranked by its subfolder).
rank() {
  case "$1" in
    base/*) echo 10 ;;
    core/platform/*) echo 20 ;;
    core/app/*) echo 21 ;;
    core/content/*) echo 22 ;;
    core/notes/*) echo 23 ;;
    core/skins/*) echo 24 ;;
    gui/widgets/*) echo 30 ;;
    gui/web/*) echo 31 ;;
    gui/dialogs/*) echo 32 ;;
    gui/config/*) echo 33 ;;
    gui/window/*) echo 34 ;;
    gui/*) echo 30 ;;
    ui/*) echo 35 ;;
    main/*) echo 40 ;;
    scheduler/*) echo 50 ;;
    server/*) echo 15 ;;
    *) echo 0 ;;
  esac
}
# notes and skins stand side by side: neither includes the other.
side_by_side() {
  [[ ( $1 == core/notes/* && $2 == core/skins/* ) || ( $1 == core/skins/* && $2 == core/notes/* ) ]]
}

declare -A forbidden=()
for dir in "${forbidden_dirs[@]}"; do
  [ -d "$dir" ] || continue
  while IFS= read -r header; do forbidden[$header]=1; done < <(cd "$dir" && find . -maxdepth 1 -type f -printf '%f\n')
  forbidden[$(basename "$dir")]=1
done

breaches=0
breach() {
  echo "$1"
  breaches=$((breaches + 1))
}

cd "$src"
while IFS= read -r file; do
  own=$(rank "$file")
  [ "$own" -eq 0 ] && continue
  while IFS=: read -r line text; do
    if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
      target=${BASH_REMATCH[1]}
      [[ $target == */* ]] || continue
      theirs=$(rank "$target")
      if [ "$own" -eq 50 ] && [[ $target != scheduler/* ]]; then
        breach "$file:$line: the scheduler includes $target"
      elif [ "$own" -ne 50 ] && [ "$theirs" -eq 50 ]; then
        breach "$file:$line: includes the scheduler's $target"
      elif [[ $file == server/* ]] && [[ $target != server/* && $target != base/* ]]; then
        breach "$file:$line: the content side includes $target"
      elif [[ $target == server/* ]] && [[ $file != server/* && $file != ui/* && $file != main/* ]]; then
        breach "$file:$line: includes the content side's $target"
      elif [[ $target == core/skins/SkinFileError.h && $file != core/skins/* ]]; then
        breach "$file:$line: includes $target, which does not leave the skins module"
      elif [ "$theirs" -gt "$own" ] || side_by_side "$file" "$target"; then
        breach "$file:$line: includes $target from a higher folder"
      fi
    elif [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
      target=${BASH_REMATCH[1]}
      first=${target%%/*}
      last=${target##*/}
      if [ "$own" -eq 50 ] && [[ $target == Q* ]]; then
        breach "$file:$line: the scheduler includes Qt's $target"
      elif [ "$own" -lt 30 ] && { [ -n "${forbidden[$first]:-}" ] || { [[ $target != */* ]] && [ -n "${forbidden[$last]:-}" ]; }; }; then
        breach "$file:$line: includes $target, which belongs to widgets or the web engine (src/gui)"
      fi
    fi
  done < <(grep -n '#[[:space:]]*include' "$file" || true)
done < <(find base core gui ui main scheduler server -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)

if [ "$breaches" -gt 0 ]; then
  echo "$breaches include(s) break the layout of src/"
  exit 1
fi
echo "src/ keeps its layout"
