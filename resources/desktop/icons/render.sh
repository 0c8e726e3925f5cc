#!/usr/bin/env bash
# Renders the icon's PNG sizes from calendar-host.svg (committed; run again
# after changing the drawing). Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" calendar-host.svg -o "calendar-host-$size.png"
done
