# DDS writers shared by the content generators, sourced, not run. Opaque
# images go out as DXT1, images with alpha as DXT5; ImageMagick stores the
# full mipmap chain, so callers keep both sides a power of two.
convert=/usr/bin/convert
font_regular=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
font_bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

# dxt1 OUTPUT CONVERT-ARGUMENT...
dxt1() { local target=$1; shift; mkdir -p "$(dirname "$target")"; "$convert" "$@" -alpha off -define dds:compression=dxt1 "DDS:$target"; }
# dxt5 OUTPUT CONVERT-ARGUMENT...
dxt5() { local target=$1; shift; mkdir -p "$(dirname "$target")"; "$convert" "$@" -alpha on -define dds:compression=dxt5 "DDS:$target"; }
