#!/usr/bin/env bash
# The installed help pages, desktop entry, icons and AppStream metadata: the help opens at
# help/index.html and none of its links is broken; the desktop entry and the metadata pass their
# validators; the entry starts the installed program and names an icon that is there in every size.
set -euo pipefail

id=local.lullet.Lullet
problems=0
problem() {
  echo "$1"
  problems=$((problems + 1))
}

for tool in desktop-file-validate appstreamcli identify; do
  command -v "$tool" >/dev/null || {
    echo "$tool is missing (run scripts/deps.sh test)"
    exit 1
  }
done

# --- Help pages: walk every local link from the index.
help=$LULLET_DIR/help
[[ -f $help/index.html ]] || {
  echo "no help/index.html in the install"
  exit 1
}
declare -A seen=()
queue=("$help/index.html")
while ((${#queue[@]} > 0)); do
  page=${queue[0]}
  queue=("${queue[@]:1}")
  [[ -z ${seen[$page]+x} ]] || continue
  seen[$page]=1
  while IFS= read -r link; do
    target=${link%%#*}
    case $link in
      https://*) continue ;;
      http://* | //*) problem "${page#"$LULLET_DIR"/}: insecure or scheme-less link $link" && continue ;;
      mailto:* | javascript:* | data:* | file:*) problem "${page#"$LULLET_DIR"/}: link $link" && continue ;;
      /*) problem "${page#"$LULLET_DIR"/}: absolute link $link" && continue ;;
    esac
    [[ -n $target ]] || target=$(basename "$page")
    file=$(realpath -m "$(dirname "$page")/$target")
    if [[ ! -f $file ]]; then
      problem "${page#"$LULLET_DIR"/}: broken link $link"
    elif [[ $file == "$help"/* && $file == *.html ]]; then
      queue+=("$file")
    fi
  done < <(grep -oE '(href|src)="[^"]*"' "$page" | sed -E 's/^(href|src)="(.*)"$/\2/')
done
shopt -s nullglob
for page in "$help"/*.html; do
  [[ -n ${seen[$page]+x} ]] || problem "help/${page##*/} is not reachable from the index"
done
shopt -u nullglob
echo "help: ${#seen[@]} pages walked"

# --- Desktop entry.
entry=$LULLET_DIR/share/applications/$id.desktop
if [[ ! -f $entry ]]; then
  problem "no share/applications/$id.desktop in the install"
else
  desktop-file-validate "$entry" >"$ARTIFACTS/desktop-file-validate.txt" 2>&1 ||
    problem "desktop-file-validate: $(cat "$ARTIFACTS/desktop-file-validate.txt")"
  cp "$entry" "$ARTIFACTS/"
  exec_line=$(sed -n 's/^Exec=//p' "$entry")
  # A quoted program path comes back from its escapes; the entry holds no arguments.
  program=$exec_line
  if [[ $program == \"*\" ]]; then
    program=${program:1:-1}
    program=$(printf '%s' "$program" | sed -e 's/\\\\\\\\/\x01/g' -e 's/\\\\\(["`$]\)/\1/g' \
      -e 's/\x01/\\/g' -e 's/%%/%/g')
  fi
  # The runner installs once and copies the folder for each case, so Exec names the program
  # where the install put it: the same file as the one in this case's copy.
  if [[ $program != /*/lullet ]]; then
    problem "Exec=$exec_line does not name an installed lullet by its absolute path"
  elif [[ ! -x $program ]]; then
    problem "Exec=$exec_line: no such program"
  elif ! cmp -s "$program" "$LULLET_DIR/lullet"; then
    problem "Exec=$exec_line is not the installed lullet"
  fi
  try_exec=$(sed -n 's/^TryExec=//p' "$entry")
  [[ $try_exec == "$program" ]] || problem "TryExec=$try_exec differs from Exec's program"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [[ $icon == "$id" ]] || problem "Icon=$icon, expected $id"
fi

# --- Icons in the hicolor theme inside the install.
icons=$LULLET_DIR/share/icons/hicolor
for size in 16 22 24 32 48 64 128 256; do
  png=$icons/${size}x$size/apps/$id.png
  if [[ ! -f $png ]]; then
    problem "no ${size}x$size icon"
  else
    got=$(identify -format '%wx%h' "$png" 2>/dev/null || echo unreadable)
    [[ $got == "${size}x$size" ]] || problem "the ${size}x$size icon is $got"
  fi
done
svg=$icons/scalable/apps/$id.svg
if [[ ! -f $svg ]]; then
  problem "no scalable icon"
elif ! grep -q '<svg' "$svg"; then
  problem "the scalable icon is not an SVG"
fi

# --- AppStream metadata.
metainfo=$LULLET_DIR/share/metainfo/$id.metainfo.xml
if [[ ! -f $metainfo ]]; then
  problem "no share/metainfo/$id.metainfo.xml in the install"
else
  appstreamcli validate --no-net "$metainfo" >"$ARTIFACTS/appstreamcli.txt" 2>&1 ||
    problem "appstreamcli validate: $(cat "$ARTIFACTS/appstreamcli.txt")"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    problem "the metadata does not launch $id.desktop"
fi

if ((problems > 0)); then
  echo "$problems problem(s) with the installed files"
  exit 1
fi
echo "installed help, desktop entry, icons and metadata are in order"
